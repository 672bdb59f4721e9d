#pragma once
#include "alpha/A.h"
