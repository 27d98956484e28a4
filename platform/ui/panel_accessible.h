#pragma once
// Registers the accessibility interface of TPanel with Qt (once per process).
void InstallPanelAccessibility();
