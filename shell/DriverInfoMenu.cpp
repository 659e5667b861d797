#include "shell/DriverInfoMenu.h"
