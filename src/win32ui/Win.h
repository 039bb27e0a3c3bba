// SPDX-License-Identifier: GPL-3.0-or-later
// <windows.h> for the face. Its MessageBox macro would rename the prompt's MessageBox wherever
// both are seen: the face calls MessageBoxW by its own name.
#pragma once

#include <windows.h>

#undef MessageBox
