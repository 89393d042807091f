#pragma once
#include "low/Low.h"
#include "platform/Engine.h"
#include <vector>
