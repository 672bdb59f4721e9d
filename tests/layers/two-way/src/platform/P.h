#pragma once
#include "gamma/G.h"
