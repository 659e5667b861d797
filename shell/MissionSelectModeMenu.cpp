#include "shell/MissionSelectModeMenu.h"
