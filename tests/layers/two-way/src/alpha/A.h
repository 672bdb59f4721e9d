#pragma once
#include "beta/B.h"
#include "platform/P.h"
