#include "shell/LevelLoseMenu.h"
