#pragma once

#include "ui/Tooltip.h"
