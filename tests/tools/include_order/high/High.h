#pragma once
#include <vector>
#include "low/Low.h"
#include "platform/Engine.h"
