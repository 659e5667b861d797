#include "shell/LevelCompleteMenu.h"
