#pragma once

#include "platform/ui/Button.h"
#include "shell/MenuManager.h"
