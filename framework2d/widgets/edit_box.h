#pragma once
// The hidden edit boxes that screens place over their drawn input fields
// live with the input area (their subclassing needs them); widgets code
// names them through this header.
#include "framework2d/input/edit_box.h"
#include "framework2d/input/edit_subclass.h"
