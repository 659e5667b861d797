#pragma once

#include "shell/Menu.h"

/// The social links menu: the maker's pages and the game's store page. Asks for a top banner 1 s
/// after it is first shown.
class MessageMenu : public Quillmar::UI::Menu<MessageMenu>
{
public:
    /// Opens the maker's profile page on Twitter.
    void OnTwitterPressed();
    /// Opens the maker's page on Facebook.
    void OnFacebookPressed();
    /// Opens this game's page in the app store.
    void OnSmilePressed();

protected:
    void OnFirstActive() override;
};
