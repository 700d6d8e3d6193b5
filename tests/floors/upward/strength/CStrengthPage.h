#pragma once
#include "dialogs/CPage.h"
