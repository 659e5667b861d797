#include "shell/LevelSelectMenu.h"
