#include "shell/GameMenu.h"
