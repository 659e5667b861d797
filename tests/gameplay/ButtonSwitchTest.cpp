/*
 * Checks a two-faced switch that stores 1 on SwitchOn and 0 on SwitchOff under "ControlManager",
 * shows the opposite face and requests an interstitial. StartSwitch assigns both faces before the
 * first step, while the last test leaves them null.
 */
#include "gameplay/ButtonSwitch.h"

#include "gameplay/GameplayTest.h"

using namespace gameplay_test;
using engine::SceneObject;

namespace
{
class ButtonSwitchTest : public GameplayTest
{
protected:
    SceneObject* on = nullptr;
    SceneObject* off = nullptr;
    ButtonSwitch* sw = nullptr;

    void StartSwitch()
    {
        on = Make("On");
        off = Make("Off");
        sw = Make("Switch")->AddComponent<ButtonSwitch>();
        sw->buttonON = on;
        sw->buttonOFF = off;
        E().Step();
    }
};
} // namespace

TEST_F(ButtonSwitchTest, StartsOnItsOnFaceWhateverIsStored)
{
    // 0 is what SwitchOff stores, so starting with index 1 shows that the stored choice does not
    // decide the starting face.
    E().Settings().SetInt("ControlManager", 0);
    StartSwitch();
    EXPECT_TRUE(on->ActiveSelf());
    EXPECT_FALSE(off->ActiveSelf());
    EXPECT_EQ(sw->index, 1);
}

TEST_F(ButtonSwitchTest, EachFaceStoresItsTypeThenRequestsAnInterstitial)
{
    StartAds();
    StartSwitch();

    sw->SwitchOn();
    // The default of -1 is never stored, so a missing setting cannot pass for 0 or 1.
    EXPECT_EQ(E().Settings().GetInt("ControlManager", -1), 1);
    EXPECT_EQ(sw->index, 1);
    EXPECT_FALSE(on->ActiveSelf());
    EXPECT_TRUE(off->ActiveSelf());
    EXPECT_EQ(InterstitialRequests(), 1);

    sw->SwitchOff();
    EXPECT_EQ(E().Settings().GetInt("ControlManager", -1), 0);
    EXPECT_EQ(sw->index, 0);
    EXPECT_TRUE(on->ActiveSelf());
    EXPECT_FALSE(off->ActiveSelf());
    EXPECT_EQ(InterstitialRequests(), 2);
}

TEST_F(ButtonSwitchTest, WorksWithoutAdsOrFaces)
{
    // With null faces and no ads object, each press must still store its value.
    sw = Make("Switch")->AddComponent<ButtonSwitch>();
    E().Step();
    sw->SwitchOn();
    EXPECT_EQ(E().Settings().GetInt("ControlManager", -1), 1);
    sw->SwitchOff();
    EXPECT_EQ(E().Settings().GetInt("ControlManager", -1), 0);
}
