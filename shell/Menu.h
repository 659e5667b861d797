#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

namespace Quillmar::UI
{

/// A screen of the menu stack. `Menu<>` is the common base of every menu; `Menu<T>` is the
/// self-registering single instance that a concrete menu T derives from.
template <class T = void> class Menu;

/// Common base of all menus: what every menu's buttons can do.
template <> class Menu<void> : public engine::Component
{
public:
    /// Closes the top menu of the live menu manager; does nothing without one. Bound to back
    /// buttons.
    virtual void OnBackPressed();
    /// Opens the cross-promoted game's store page (an address of the build's settings).
    void RateUS();

protected:
    Menu() = default;
    /// Shows `menu` on top of the live manager's stack; nothing without a manager.
    static void OpenOnManager(Menu* menu);
    /// Closes the top menu of the live manager; nothing without a manager.
    static void CloseOnManager();
    /// Destroys this menu's object at the end of the frame.
    void DestroyOwnObject();
};

/// Base of the concrete menu T (which derives from Menu<T>): keeps T's one live instance and
/// opens it by class. A second instance of T destroys its own object at creation.
template <class T> class Menu : public Menu<void>
{
public:
    /// The live instance of T, or null.
    static T* Instance() { return _instance.Get(); }
    /// Shows T's instance on top of the menu stack; does nothing (and logs nothing) without a
    /// manager or without a live instance.
    static void Open()
    {
        if (T* menu = _instance.Get())
            OpenOnManager(menu);
    }
    /// Closes whatever menu is on top, not necessarily T; nothing without a manager.
    static void Close() { CloseOnManager(); }

protected:
    Menu() = default;
    void OnCreated() override
    {
        if (_instance && _instance.Get() != this)
        {
            DestroyOwnObject();
            return;
        }
        _instance = static_cast<T*>(this);
    }
    void OnDestroyed() override
    {
        if (_instance.Get() == this)
            _instance.Reset();
    }

private:
    inline static engine::Ref<T> _instance;
};

} // namespace Quillmar::UI
