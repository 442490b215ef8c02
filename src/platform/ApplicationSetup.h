#pragma once

// Process-wide settings that must be in place before the application object is made: how the
// allocator keeps large blocks (LargeBlockPolicy), the application's name (which names its data
// folders), the OpenGL format and context sharing, native widgets that leave their siblings
// alien.
// The program and the test programs both call it first thing.
void prepareApplication();
