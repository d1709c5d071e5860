// The program's one application object; the class library's entry point runs it.
#include "manager_app.h"

CManagerApp theApp;
