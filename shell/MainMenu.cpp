#include "shell/MainMenu.h"
