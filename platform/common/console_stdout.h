#pragma once

// The first error (an errno value) met while writing the console to
// standard output; 0 while every write has succeeded.
int ConsoleWriteError();
