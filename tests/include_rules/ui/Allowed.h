#pragma once

#include "environment/Weather.h"
#include "platform/engine/Log.h"
