#include "shell/SettingsMenu.h"
