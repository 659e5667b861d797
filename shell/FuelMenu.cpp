#include "shell/FuelMenu.h"
