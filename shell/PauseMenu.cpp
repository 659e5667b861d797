#include "shell/PauseMenu.h"
