// The memo panel: the memo's rich-text editor between its formatting tool
// bar and status bar, in a box of 16:9 as wide as the memo's design width,
// and under it the display time, continuous display, aspect ratio, target
// display, font resizing and the Preview button.
#include <algorithm>
#include <string>

#include "editor/EditorShared.h"
#include "startup/Defaults.h"
#include "ui/RichEdit.h"
#include "windows/EditorBuilders.h"
#include "windows/SubPanelParts.h"
#include "windows/SubPanels.h"

using namespace subpanel;
using editorbuild::bottomOf;
using editorbuild::rightOf;

tyWQEGadgets gWQE;
int bQECreated = 0;
tyWQEState grWQE;

namespace {

std::string E(const char* sKey) { return Lang("WQE", sKey); }

void makeStatusCaptions() {
  if (grWQE.bStatusCaptionsSet) return;
  const auto caption = [](const char* sKey) { return " " + E(sKey) + ": "; };
  grWQE.sStatusLine = caption("Line");
  grWQE.sStatusCol = caption("Col");
  grWQE.sStatusFont = caption("Font");
  grWQE.sStatusCount = caption("Count");
  grWQE.sStatusZoom = caption("Zoom");
  grWQE.bStatusCaptionsSet = 1;
}

void createRichEdit(int nDetailWidth) {
  const int nLeft = sx(40), nTop = sy(4), w = nDetailWidth - 2 * nLeft;
  // Memos are laid out for the design width; a panel of another width still
  // works, but its memos would wrap differently, which support wants to hear of.
  if (w != grSubDef.nMemoDesignWidth)
    jixMessageRequester("createfmEditQE",
                        "rSubDef\\nMemoDesignWidth=" + std::to_string(grSubDef.nMemoDesignWidth) +
                            " but calculated nWidth=" + std::to_string(w) +
                            ".\nYou may continue processing, but please advise JIX support of this discrepancy.",
                        MB_ICONWARNING);
  const int h = w * 9 / 16;
  gWQE.cntRichEdit = jixContainerGadget(nLeft, nTop, w, h, 0, "cntRichEdit");
  gWQE.tbMemo = WQE_createToolbar();
  gWQE.sbMemo = WQE_createStatusBar();
  const int t = guiGadgetHeight(gWQE.tbMemo);
  RichEditObject* o = RichEdit_New(0, t, w, guiGadgetHeight(gWQE.cntRichEdit) - t - guiGadgetHeight(gWQE.sbMemo));
  gWQE.rchMemoObject = o;
  if (o) {
    o->lpVtbl->SetLeftMargin(o, sx(5));
    o->lpVtbl->SetRightMargin(o, sx(5));
    o->lpVtbl->SetOleCallback(o);
    gWQE.rchMemo = o->lpVtbl->GetGadget(o);
    // The object makes its gadget nameless; the panel knows it by this name.
    tyGadgetProps& r = gaGadgetProps[gWQE.rchMemo - 4096];
    r.sName = r.sBaseName = "rchMemo";
    r.sPath += "rchMemo";
    o->lpVtbl->SetBackColor(o, grLastMemo.nMemoPageColor);
    if (grLastMemo.nMemoTextBackColor != -1) o->lpVtbl->SetTextBackColor(o, grLastMemo.nMemoTextBackColor);
    o->lpVtbl->SetTextColor(o, grLastMemo.nMemoTextColor);
  }
  jixCloseGadgetList();  // cntRichEdit
}

void createControls(int nDetailWidth) {
  gWQE.cntMemoControls = jixContainerGadget(sx(20), plusY(bottomOf(gWQE.cntRichEdit), 8),
                                            nDetailWidth - 2 * sx(20), sy(50), 0, "cntMemoControls");
  const int r = sy(27);
  gWQE.lblDisplayTime = label(0, sy(3), sx(100), sy(15), E("lblDisplayTime"), GUI_TEXT_RIGHT, "lblDisplayTime");
  gWQE.lblMemoScreen = label(0, sy(30), sx(100), sy(15), E("lblMemoScreen"), GUI_TEXT_RIGHT, "lblMemoScreen");
  // Both captions as wide as the wider needs, so the fields after them line up.
  const int L = plusX(std::max(guiGadgetRequiredWidth(gWQE.lblDisplayTime), guiGadgetRequiredWidth(gWQE.lblMemoScreen)), 8);
  for (int n : {gWQE.lblDisplayTime, gWQE.lblMemoScreen}) guiResizeGadget(n, GUI_KEEP, GUI_KEEP, L, GUI_KEEP);
  gWQE.txtDisplayTime = field(rightOf(gWQE.lblDisplayTime) + gnGap5, 0, sx(64), sy(21), "txtDisplayTime",
                              E("txtDisplayTimeTT"), "0123456789.:");
  gWQE.chkContinuous =
      check(nextX(16), sy(1), sx(92), sy(17), E("chkContinuous"), "chkContinuous", E("chkContinuousTT"));
  gWQE.lblAspectRatio = rightLabel(nextX(8), sy(3), sx(80), sy(15), E("lblAspectRatio"), "lblAspectRatio",
                                   rightOf(gWQE.chkContinuous));
  gWQE.cboAspectRatio = combo(gnNextX + gnGap5, 0, sx(60), sy(21), "cboAspectRatio");
  gWQE.cboMemoScreen = combo(rightOf(gWQE.lblMemoScreen) + gnGap5, r, sx(40), sy(21), "cboMemoScreen");
  WQE_populateCboMemoScreen();
  gWQE.chkResizeFont =
      jixCheckBoxGadget2(plusX(rightOf(gWQE.cboMemoScreen), 8), plusY(r, 1), sx(92), sy(17), E("chkResizeFont"), 0,
                         "chkResizeFont");
  guiResizeGadget(gWQE.chkResizeFont, GUI_KEEP, GUI_KEEP, getOwnGadgetReqdWidth(gWQE.chkResizeFont), GUI_KEEP);
  drawCheckBoxGadget2(gWQE.chkResizeFont);
  // The button keeps the width of "Cancel Preview", the caption it shows while a preview runs.
  const int nWidth = guiGadgetWidth(gWQE.cntMemoControls);
  gWQE.cmdPreview = jixButtonGadget(nWidth, (guiGadgetHeight(gWQE.cntMemoControls) - sy(23)) / 2, sx(100), sy(23),
                                    E("CancelPreview"), 0, "cmdPreview");
  const int b = guiGadgetRequiredWidth(gWQE.cmdPreview);
  guiResizeGadget(gWQE.cmdPreview, static_cast<int>(std::nearbyint(nWidth - 1.2 * b)), GUI_KEEP, b, GUI_KEEP);
  guiSetGadgetText(gWQE.cmdPreview, E("cmdPreview"));
  // The target-display combo, widened to its longest item, gives back what
  // would put the check box after it under the Preview button.
  const int nOver = rightOf(gWQE.chkResizeFont) + gnGap5 - guiGadgetX(gWQE.cmdPreview);
  if (nOver > 0) {
    guiResizeGadget(gWQE.cboMemoScreen, GUI_KEEP, GUI_KEEP, std::max(sx(40), guiGadgetWidth(gWQE.cboMemoScreen) - nOver),
                    GUI_KEEP);
    guiResizeGadget(gWQE.chkResizeFont, plusX(rightOf(gWQE.cboMemoScreen), 8), GUI_KEEP, GUI_KEEP, GUI_KEEP);
  }
  jixGadgetToolTip(gWQE.cmdPreview, E("cmdPreviewTT"));
  jixCloseGadgetList();  // cntMemoControls
}

void fillMemo(tySubPanelFrame& f) {
  takeFrame(gWQE, f, gWQE.scaMemo, gWQE.cntSubDetailE);
  const int nDetailWidth = guiGadgetWidth(f.cntSubDetail);
  createRichEdit(nDetailWidth);
  createControls(nDetailWidth);
}

}  // namespace

void createfmEditQE() {
  makeStatusCaptions();
  // The panel is made again only after the editor window and its gadgets
  // went: the object of the one before is all that is left of it.
  RichEdit_Release(gWQE.rchMemoObject);
  gWQE = tyWQEGadgets{};
  createSubPanelFrame(1003, "scaMemo", "cntSubDetailE", fillMemo);
  bQECreated = 1;
}
