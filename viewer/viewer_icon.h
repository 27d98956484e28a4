#pragma once
// The viewer's window icon, drawn like resources/ztarn-view.svg: a shaded solid with one face
// picked out in the outline colour the viewer uses.

#include <QIcon>

QIcon MakeViewerIcon();
