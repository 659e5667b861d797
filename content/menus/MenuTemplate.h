#pragma once

#include "content/Widgets.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Template.h"

#include <functional>
#include <string>
#include <utility>

namespace content
{

/// What every menu screen is made of: an object named after the menu with a canvas, a backdrop (for
/// full screens), a title and the menu component of class T; `addButtons` then puts the buttons on
/// it. Buttons
/// reach the menu through a weak reference, so a click after the menu is gone does nothing.
template <class T> class MenuTemplate
{
public:
    /// Adds the buttons of one menu; `menu` is the menu component of the copy being built.
    using ButtonsBuilder = std::function<void(engine::Engine&, engine::SceneObject& root, T& menu)>;

    /// Whether a menu covers the screen or leaves the game visible around its buttons.
    enum class Cover
    {
        FullScreen,
        None,
    };

    /// A template named `name` whose copies show `title` (none when empty) and the buttons
    /// `addButtons` makes.
    static engine::TemplateRef<T> Make(std::string name, std::string title, ButtonsBuilder addButtons,
                                       Cover cover = Cover::FullScreen)
    {
        return engine::TemplateRef<T>(
            engine::MakeTemplate(name,
                                 [name, title, cover, addButtons = std::move(addButtons)](engine::Engine& e)
                                 {
                                     engine::SceneObject* root = Widgets::Canvas(e, name);
                                     if (cover == Cover::FullScreen)
                                         Widgets::MenuBackground(e, root);
                                     if (!title.empty())
                                         Widgets::Label(e, "Title", title, root, {0.0f, 250.0f}, 56);
                                     T* menu = root->AddComponent<T>();
                                     if (addButtons)
                                         addButtons(e, *root, *menu);
                                     return root;
                                 }));
    }

    /// A click handler that calls `handler` on `target` (the menu or another component of the
    /// copy) while it exists.
    template <class Target, class Handler> static std::function<void()> Call(Target& target, Handler handler)
    {
        return [ref = engine::Ref<Target>(&target), handler]
        {
            if (Target* live = ref.Get())
                (live->*handler)();
        };
    }

    /// Centre of the button at `row` of a column whose first row is at the given height.
    static engine::Vector2 Row(int row, float top = 110.0f)
    {
        return {0.0f, top - static_cast<float>(row) * Widgets::kButtonSpacing};
    }
};

} // namespace content
