#pragma once

// The lines the end of start-up runs on the UI thread: the default font,
// its selection and the built-in clock zones.
void RunStartupLines();
