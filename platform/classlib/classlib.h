// The class library in one include: CWinApp, CWnd, CDialog, CGdiObject/CFont/CBitmap, CDC/CPaintDC, CFile,
// CException.
#pragma once

#include "app.h"
#include "dialog.h"
#include "exceptions.h"
#include "file.h"
#include "gdi.h"
#include "wnd.h"
