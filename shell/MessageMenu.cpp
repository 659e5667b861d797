#include "shell/MessageMenu.h"
