// The class library in one include: CWinApp, CWnd, CDialog, the controls, CGdiObject and its
// kinds, CDC and its kinds, CSelectObject, the layout helpers, CPicture, CFile, CException.
#pragma once

#include "app.h"
#include "controls.h"
#include "dialog.h"
#include "exceptions.h"
#include "file.h"
#include "gdi.h"
#include "layout.h"
#include "picture.h"
#include "wnd.h"
