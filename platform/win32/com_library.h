// The three COM entry points the image decoder needs, bound from the
// system's ole32.dll when an image is first decoded.  Importing ole32 made
// every start load it and the libraries it brings (under Wine about 4 ms
// of each start), while a start with the cached images never decodes.
#pragma once

#include <windows.h>
#include <objbase.h>

// Each fails with CO_E_DLLNOTFOUND when ole32 cannot be loaded.
HRESULT ComInitialize(DWORD model);
HRESULT ComCreateInstance(REFCLSID type, REFIID interfaceId, void** object);
void ComUninitialize();
