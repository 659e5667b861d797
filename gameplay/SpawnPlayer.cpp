#include "gameplay/SpawnPlayer.h"

#include "platform/engine/Engine.h"

void SpawnPlayer::OnFirstActive()
{
    if (!truck)
        return;
    engine::Vector3 position;
    engine::Quaternion rotation;
    if (engine::SceneObject* spot = truckPosition.Get())
    {
        position = spot->Node().Position();
        rotation = spot->Node().Rotation();
    }
    // The copy is placed while it is still dormant, inside a wrapping template, so that its
    // creation handlers (a rigid body taking its start pose, for one) already see where it stands.
    auto placed = engine::MakeTemplate(truck->Name(),
                                       [source = truck, position, rotation](engine::Engine& e)
                                       {
                                           engine::SceneObject* root = e.Instantiate(*source);
                                           if (root)
                                           {
                                               root->Node().SetPosition(position);
                                               root->Node().SetRotation(rotation);
                                           }
                                           return root;
                                       });
    GetEngine().Instantiate(*placed);
}
