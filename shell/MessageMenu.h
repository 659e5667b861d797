#pragma once

#include "shell/Menu.h"

/// The social links menu.
class MessageMenu : public Quillmar::UI::Menu<MessageMenu>
{
};
