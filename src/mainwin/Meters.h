#pragma once
// The Meters menu and the VU display settings: what the meters show, the
// peak hold, the bar width, the faders window, and paging the meters by a
// click on the labels canvas. Main thread.

// A VU mode item of the Meters menu was chosen.
void WMN_mnuMtrsVUVarious_Click(int nMenuItem);
// A peak-hold item of the Meters menu was chosen.
void WMN_mnuMtrsPeakVarious_Click(int nMenuItem);
// A bar-width item of the Meters menu was chosen.
void WMN_mnuVUWidth_Click(int nMenuItem);
// Opens or closes the control-surface faders window.
void WMN_mnuMtrsFaders_Click();
// Left click on the VU labels canvas: pages the meters by its arrows.
void WMN_cvsVULabels_LeftClick();
// Sets the VU display up from the display options of the current mode.
void WMN_setupVUDisplay();
// The check marks of the VU mode and bar-width items.
void WMN_setVUMenuItemStates();
// The check marks of the peak items; Reset Peak Hold enabled only in Hold.
void WMN_setPeakMenuItemStates();
