/*
 * Declares a C-style object: a record whose first member points to a constant table of functions,
 * each of which takes the record back as its first argument. RichEdit_New hands the record out,
 * callers work through lpVtbl, and RichEdit_Release is the way out once the window has taken the
 * gadget with it. Some operations leave results in the record that outlast the call, such as the
 * last RTF stream, the last word range and the last load error. A second, smaller table of the
 * same shape serves the embedded-object callback held inside the record.
 */
#pragma once
// The rich-text editor object: one editor gadget and the operations callers
// invoke through the object's table, in a fixed slot order:
//   RichEditObject* re = RichEdit_New(x, y, w, h);
//   re->lpVtbl->SetFontName(re, "Arial");
// Memo texts are edited and shown with it. Character positions are 0-based;
// lines count as each operation says; colours are 0x00BBGGRR; font style
// words use 0x100 bold, 0x200 italic, 4 underline, 8 strike-out.
// Main thread only.
#include <cstdint>
#include <string>

// Declared ahead because the tables' signatures take pointers to these records while the records
// hold pointers to the tables; a pointer needs only the name.
struct RichEditObject;
struct tyRichEditCallback;

// Find flags, as the control takes them.
constexpr int RE_FIND_DOWN = 0x1;
// Each flag is a bit of its own, so they combine with |: a downward search for whole words in
// matching case is 0x1 | 0x2 | 0x4 = 0x7.
constexpr int RE_FIND_WHOLEWORD = 0x2;
constexpr int RE_FIND_MATCHCASE = 0x4;

// The operation table, in slot order (the comment is the slot).
struct tyRichEditMethods {
  // The members have no default values, so a table filled by position depends on this order. A
  // slot inserted in the middle shifts the ones after it, and neighbours often share a signature,
  // so the compiler may not notice. A slot left out of the initialiser is a null pointer, and
  // calling it is undefined.
  int (*Free)(RichEditObject* lpObj);                                                           // 0
  int (*GetGadget)(RichEditObject* lpObj);                                                      // 1
  // Wider than GetGadget's int although the record's handle is the gadget number; keep it in 64
  // bits when passing it on.
  int64_t (*GetWindowHandle)(RichEditObject* lpObj);                                            // 2
  int (*GetX)(RichEditObject* lpObj);                                                           // 3
  int (*GetY)(RichEditObject* lpObj);                                                           // 4
  int (*GetWidth)(RichEditObject* lpObj);                                                       // 5
  int (*GetHeight)(RichEditObject* lpObj);                                                      // 6
  // Yes-or-no answers and switches travel as int throughout the table, so the type promises no
  // particular nonzero value; test against 0.
  int (*IsReadOnly)(RichEditObject* lpObj);                                                     // 7
  int (*GetCaretColumn)(RichEditObject* lpObj);                                                 // 8
  int (*GetCaretLine)(RichEditObject* lpObj);                                                   // 9
  // Strings come back by value, so the caller owns its copy and a later call cannot change it. A
  // c_str() taken straight from the call dies with the temporary at the end of that statement.
  std::string (*GetFontName)(RichEditObject* lpObj);                                            // 10
  int (*GetFontSize)(RichEditObject* lpObj);                                                    // 11
  // Styles are bits that add up: bold italic is 0x100 | 0x200 = 0x300, and underlined as well it
  // is 0x304. Test one style with &, since == fails as soon as a second one is set.
  int (*GetFontStyle)(RichEditObject* lpObj);                                                   // 12
  int (*GetZoom)(RichEditObject* lpObj);                                                        // 13
  int (*Resize)(RichEditObject* lpObj, int x, int y, int nWidth, int nHeight);                  // 14
  // One slot with a switch serves both directions here, whereas undo has separate slots for
  // suspending and resuming.
  int (*SuspendRedraw)(RichEditObject* lpObj, int bSuspend);                                    // 15
  int (*Clear)(RichEditObject* lpObj);                                                          // 16
  std::string (*GetText)(RichEditObject* lpObj);                                                // 17
  std::string (*GetRTF)(RichEditObject* lpObj);                                                 // 18
  std::string (*GetSelText)(RichEditObject* lpObj);                                             // 19
  int (*FindText)(RichEditObject* lpObj, const std::string& sText, int nFlags);                 // 20
  int (*CountWords)(RichEditObject* lpObj);                                                     // 21
  int (*Cut)(RichEditObject* lpObj);                                                            // 22
  int (*Copy)(RichEditObject* lpObj);                                                           // 23
  int (*Paste)(RichEditObject* lpObj);                                                          // 24
  // Resume comes before Suspend in the slot order, and both have the same type, so a table that
  // lists them the other way round still compiles and swaps their effect. The record's
  // bTextDocument tells whether suspension is offered.
  int (*ResumeUndo)(RichEditObject* lpObj);                                                     // 25
  int (*SuspendUndo)(RichEditObject* lpObj);                                                    // 26
  int (*CanUndo)(RichEditObject* lpObj);                                                        // 27
  int (*Undo)(RichEditObject* lpObj);                                                           // 28
  int (*Redo)(RichEditObject* lpObj);                                                           // 29
  // The string is a file name, while SetRTF in slot 114 takes the RTF itself. Both are
  // std::string, so the compiler does not catch one passed for the other.
  int (*LoadRTF)(RichEditObject* lpObj, const std::string& sFileName, int bReplaceSelection);   // 30
  // sLoadError is described for LoadRTF and SetRTF alone, so do not read it as the outcome of this
  // call.
  int (*LoadText)(RichEditObject* lpObj, const std::string& sFileName, int bReplaceSelection);  // 31
  int (*SaveRTF)(RichEditObject* lpObj, const std::string& sFileName);                          // 32
  int (*SaveText)(RichEditObject* lpObj, const std::string& sFileName);                         // 33
  int (*Print)(RichEditObject* lpObj, const std::string& sDocName, int bDialog);                // 34
  int (*SetFontName)(RichEditObject* lpObj, const std::string& sName);                          // 35
  int (*SetFontSize)(RichEditObject* lpObj, int nPoints);                                       // 36
  int (*SetFontStyle)(RichEditObject* lpObj, int nStyle);                                       // 37
  int (*SetZoom)(RichEditObject* lpObj, int nPercent);                                          // 38
  int (*SetAlignment)(RichEditObject* lpObj, int nAlign);                                       // 39
  int (*SetLeftMargin)(RichEditObject* lpObj, int nPixels);                                     // 40
  int (*SetRightMargin)(RichEditObject* lpObj, int nPixels);                                    // 41
  // Red sits in the lowest byte, the reverse of the usual web notation: red 255, green 128, blue 0
  // is 0x000080FF = 33023.
  int (*SetBackColor)(RichEditObject* lpObj, int nColor);                                       // 42
  int (*SetTextBackColor)(RichEditObject* lpObj, int nColor);                                   // 43
  int (*GetTextBackColor)(RichEditObject* lpObj);                                               // 44
  int (*SetAutoTextBackColor)(RichEditObject* lpObj);                                           // 45
  int (*SetTextColor)(RichEditObject* lpObj, int nColor);                                       // 46
  int (*SetSelection)(RichEditObject* lpObj, int nStartLine, int nStartCol, int nEndLine, int nEndCol);// 47
  int (*HasSelection)(RichEditObject* lpObj);                                                   // 48
  int (*InsertText)(RichEditObject* lpObj, const std::string& sText);                           // 49
  int (*SetReadOnly)(RichEditObject* lpObj, int bReadOnly);                                     // 50
  int (*SetCaret)(RichEditObject* lpObj, int nColumn, int nLine);                               // 51
  int (*SetWordWrap)(RichEditObject* lpObj, int bWrap);                                         // 52
  int (*SelectAll)(RichEditObject* lpObj);                                                      // 53
  int (*Deselect)(RichEditObject* lpObj);                                                       // 54
  // Measured in millimetres, unlike the margins, which are in pixels; at 96 DPI 10 mm is about 38
  // pixels. An int converts to double silently, so a pixel count passed here goes unnoticed.
  int (*Indent)(RichEditObject* lpObj, double fMillimetres);                                    // 55
  int (*Outdent)(RichEditObject* lpObj, double fMillimetres);                                   // 56
  int (*ScrollLines)(RichEditObject* lpObj, int nLines);                                        // 57
  int (*GetAlignment)(RichEditObject* lpObj);                                                   // 58
  // A float, so a value such as 1.15 does not compare equal to the double literal 1.15; compare
  // with 1.15f or within a tolerance.
  float (*GetLineSpacing)(RichEditObject* lpObj);                                               // 59
  int (*SetLineSpacing)(RichEditObject* lpObj, float fSpacing);                                 // 60
  int (*IsModified)(RichEditObject* lpObj);                                                     // 61
  int (*SetModified)(RichEditObject* lpObj, int bModified);                                     // 62
  int (*IsLink)(RichEditObject* lpObj);                                                         // 63
  // Besides returning the word, the lookup leaves its range in nWordStart and nWordEnd, where the
  // next lookup replaces it.
  std::string (*GetWordAtPoint)(RichEditObject* lpObj, int x, int y);                           // 64
  std::string (*GetWordAtCaret)(RichEditObject* lpObj);                                         // 65
  // The text to find comes first and its replacement second, both of the same type, so swapped
  // arguments compile. The flags are the RE_FIND_ bits, as for FindText.
  int (*ReplaceFirst)(RichEditObject* lpObj, const std::string& sText, const std::string& sReplacement, int nFlags);// 66
  int (*ReplaceAll)(RichEditObject* lpObj, const std::string& sText, const std::string& sReplacement, int nFlags);// 67
  int (*ToggleBullets)(RichEditObject* lpObj);                                                  // 68
  int (*GetLineCount)(RichEditObject* lpObj);                                                   // 69
  int (*IsSubscript)(RichEditObject* lpObj);                                                    // 70
  // Takes no switch, unlike SetSmallCaps, SetAllCaps, SetLink and SetHidden, so its arguments
  // offer no way to ask for the style to be turned off.
  int (*SetSubscript)(RichEditObject* lpObj);                                                   // 71
  int (*IsSuperscript)(RichEditObject* lpObj);                                                  // 72
  int (*SetSuperscript)(RichEditObject* lpObj);                                                 // 73
  int (*ChangeFontSize)(RichEditObject* lpObj, int nPoints);                                    // 74
  int (*SetMaxLength)(RichEditObject* lpObj, int nChars);                                       // 75
  int (*HideSelection)(RichEditObject* lpObj, int bHide);                                       // 76
  int (*SetWavyUnderline)(RichEditObject* lpObj);                                               // 77
  int (*ClearUnderlineType)(RichEditObject* lpObj);                                             // 78
  int (*Refresh)(RichEditObject* lpObj);                                                        // 79
  int (*GetTextLength)(RichEditObject* lpObj);                                                  // 80
  int (*GetTextColor)(RichEditObject* lpObj);                                                   // 81
  int (*IsSmallCaps)(RichEditObject* lpObj);                                                    // 82
  int (*SetSmallCaps)(RichEditObject* lpObj, int bOn);                                          // 83
  int (*IsAllCaps)(RichEditObject* lpObj);                                                      // 84
  int (*SetAllCaps)(RichEditObject* lpObj, int bOn);                                            // 85
  int (*CanPaste)(RichEditObject* lpObj);                                                       // 86
  int (*GetCaretPosition)(RichEditObject* lpObj);                                               // 87
  // Looks up by character position, where GetWordAtPoint takes a point and GetWordAtCaret uses the
  // caret.
  std::string (*GetWordAt)(RichEditObject* lpObj, int nIndex);                                  // 88
  int (*GetFirstVisibleLine)(RichEditObject* lpObj);                                            // 89
  int (*GetFirstVisibleCharIndex)(RichEditObject* lpObj);                                       // 90
  std::string (*GetFirstVisibleLineText)(RichEditObject* lpObj);                                // 91
  int (*GetLastVisibleLine)(RichEditObject* lpObj);                                             // 92
  int (*GetLastVisibleCharIndex)(RichEditObject* lpObj);                                        // 93
  std::string (*GetLastVisibleLineText)(RichEditObject* lpObj);                                 // 94
  int (*PrevWordStart)(RichEditObject* lpObj, int nIndex);                                      // 95
  int (*NextWordStart)(RichEditObject* lpObj, int nIndex);                                      // 96
  int (*ClearUndo)(RichEditObject* lpObj);                                                      // 97
  int (*GetLineStart)(RichEditObject* lpObj, int nLine);                                        // 98
  int (*GetLineLength)(RichEditObject* lpObj, int nLine);                                       // 99
  int (*IsAlignedLeft)(RichEditObject* lpObj);                                                  // 100
  int (*IsCentred)(RichEditObject* lpObj);                                                      // 101
  int (*IsAlignedRight)(RichEditObject* lpObj);                                                 // 102
  int (*IsJustified)(RichEditObject* lpObj);                                                    // 103
  // Has no point or index argument; the range the record keeps is the one from the last
  // GetWordAtPoint, so fetch it before another lookup.
  int (*GetWordStart)(RichEditObject* lpObj);                                                   // 104
  int (*GetWordEnd)(RichEditObject* lpObj);                                                     // 105
  int (*GetScrollX)(RichEditObject* lpObj);                                                     // 106
  int (*GetScrollY)(RichEditObject* lpObj);                                                     // 107
  int (*SetScrollPos)(RichEditObject* lpObj, int x, int y);                                     // 108
  int (*SetLink)(RichEditObject* lpObj, int bOn);                                               // 109
  int (*SetUndoLimit)(RichEditObject* lpObj, int nCount);                                       // 110
  int (*AppendText)(RichEditObject* lpObj, const std::string& sText);                           // 111
  int (*SetHidden)(RichEditObject* lpObj, int bOn);                                             // 112
  int (*IsHidden)(RichEditObject* lpObj);                                                       // 113
  int (*SetRTF)(RichEditObject* lpObj, const std::string& sText);                               // 114
  // Takes no callback but returns one: the caller does not supply its own.
  tyRichEditCallback* (*SetOleCallback)(RichEditObject* lpObj);                                 // 115
  // Slot 116 makes 117 entries in all. A new operation belongs after this one, so that the
  // existing slot numbers hold.
  int (*InsertPicture)(RichEditObject* lpObj, int nImageNo);                                    // 116
};

// Result codes and interface ids of the embedded-object callback.
constexpr int32_t RE_S_OK = 0;
// The cast keeps the bit pattern, and the set top bit makes the value negative: 0x80004001 becomes
// -2147467263. Failures can therefore be told from RE_S_OK with a test for < 0.
constexpr int32_t RE_E_NOTIMPL = (int32_t)0x80004001u;
constexpr int32_t RE_E_NOINTERFACE = (int32_t)0x80004002u;
// Ids are compared as text, so braces and letter case count. Comparing two of these arrays with ==
// compares addresses; make one a std::string first.
inline constexpr char RE_IID_UNKNOWN[] = "{00000000-0000-0000-C000-000000000046}";
inline constexpr char RE_IID_RICHEDIT_CALLBACK[] = "{00020D03-0000-0000-C000-000000000046}";

// The embedded-object callback's 13 methods, in the standard order. The Qt
// control holds pasted and inserted pictures inside its document and asks
// nobody; the table is kept for callers that install and query it.
struct tyRichEditCallbackMethods {
  // These first three are the IUnknown methods, which COM places at the front of every interface's
  // table.
  int32_t (*QueryInterface)(tyRichEditCallback* lpCb, const std::string& sIID, void** ppv);
  int32_t (*AddRef)(tyRichEditCallback* lpCb);
  int32_t (*Release)(tyRichEditCallback* lpCb);
  int32_t (*GetNewStorage)(tyRichEditCallback* lpCb, void** ppStorage);
  // From here on several parameter lists are shorter than those of the Windows interface, so the
  // table matches it in order only and cannot be handed to Windows code as a real
  // IRichEditOleCallback.
  int32_t (*GetInPlaceContext)(tyRichEditCallback* lpCb);
  int32_t (*ShowContainerUI)(tyRichEditCallback* lpCb, int bShow);
  int32_t (*QueryInsertObject)(tyRichEditCallback* lpCb);
  int32_t (*DeleteObject)(tyRichEditCallback* lpCb);
  int32_t (*QueryAcceptData)(tyRichEditCallback* lpCb);
  int32_t (*ContextSensitiveHelp)(tyRichEditCallback* lpCb, int bEnterMode);
  int32_t (*GetClipboardData)(tyRichEditCallback* lpCb);
  int32_t (*GetDragDropEffect)(tyRichEditCallback* lpCb);
  int32_t (*GetContextMenu)(tyRichEditCallback* lpCb);
};

struct tyRichEditCallback {
  // Null until the callback is set up, so a default-built record cannot be called through.
  const tyRichEditCallbackMethods* lpVtbl = nullptr;
  // The editor's callback is a member of RichEditObject, so its storage goes with that object
  // whatever this count says.
  int nRefs = 0;
  int64_t hWnd = 0;
};

// The object record. The window layer addresses controls by gadget number, so
// the window handle is that number.
struct RichEditObject {
  // Points to constant functions, so objects can share one table; it is null in a default-built
  // record, and RichEdit_New is the way to get a usable one.
  const tyRichEditMethods* lpVtbl = nullptr;
  int nGadgetNo = 0;
  int64_t hWnd = 0;
  int bTextDocument = 0;       // the control offers undo suspension
  // A second copy besides the string the caller receives, so a large document's stream stays in
  // memory with the object.
  std::string sStreamText;     // GetRTF's last answer
  // Both ends are 0 before the first lookup, which reads as an empty range at the start of the
  // text.
  int nWordStart = 0;          // range of the word GetWordAtPoint found last
  int nWordEnd = 0;
  // Held by value, so a pointer to it is valid only as long as this object is.
  tyRichEditCallback rCallback;
  std::string sLoadError;      // why the last LoadRTF or SetRTF read nothing ("" none)
};

// The shared table.
extern const tyRichEditMethods gRichEditMethods;

// A new object with its editor gadget in the current gadget list; nullptr
// when its memory cannot be had.
RichEditObject* RichEdit_New(int x, int y, int nWidth, int nHeight);
// Frees the object of a gadget that went with its window (the gadget number
// may be another gadget's by now, so it is left alone) and clears the
// pointer; nothing when it is null.
void RichEdit_Release(RichEditObject*& o);
