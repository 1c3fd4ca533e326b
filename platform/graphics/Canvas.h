// TCanvas: pen, brush and font, and the drawing calls controls and bitmaps paint with.
// Every call is clipped to the canvas's target, whatever its coordinates.
#pragma once

#include <memory>
#include <string>

#include "platform/graphics/DeviceScale.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/Surface.h"

class TBitmap;

enum TPenStyle : uint8_t { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame };
enum TBrushStyle : uint8_t { bsSolid, bsClear, bsHorizontal, bsVertical, bsFDiagonal, bsBDiagonal, bsCross, bsDiagCross };

class TPen {
 public:
  TColor Color() const { return FColor; }
  void SetColor(TColor v) { FColor = v; }
  TPenStyle Style() const { return FStyle; }
  void SetStyle(TPenStyle v) { FStyle = v; }
  int Width() const { return FWidth; }
  void SetWidth(int v) { FWidth = v < 1 ? 1 : v; }

 private:
  TColor FColor = clBlack;
  TPenStyle FStyle = psSolid;
  int FWidth = 1;
};

class TBrush {
 public:
  TColor Color() const { return FColor; }
  void SetColor(TColor v) { FColor = v; }
  TBrushStyle Style() const { return FStyle; }
  void SetStyle(TBrushStyle v) { FStyle = v; }

 private:
  TColor FColor = clWhite;
  TBrushStyle FStyle = bsSolid;
};

// Where a canvas draws at the moment: a surface of device pixels, the canvas origin on it in logical
// pixels, the device pixels it may touch, and how many device pixels a logical one is. Drawing calls
// take logical coordinates; a logical rectangle covers the device pixels Scale gives it.
struct TCanvasTarget {
  TSurface Surface;
  TPoint Origin;
  const TRegion* Clip = nullptr;  // in device pixels of the surface
  TDeviceScale Scale;
};

struct TSize {
  int32_t cx = 0;
  int32_t cy = 0;
};

class TCanvas {
 public:
  TCanvas();
  virtual ~TCanvas();
  TCanvas(const TCanvas&) = delete;
  TCanvas& operator=(const TCanvas&) = delete;

  TPen* Pen() { return &FPen; }
  TBrush* Brush() { return &FBrush; }
  TFont* Font() { return &FFont; }

  TPoint PenPos() const { return FPenPos; }
  void MoveTo(int X, int Y) { FPenPos = {X, Y}; }
  // Leaves out the end point, which becomes the current point.
  void LineTo(int X, int Y);
  // Outline on columns X1 and X2-1 and rows Y1 and Y2-1; the inside filled unless the brush is clear.
  void Rectangle(int X1, int Y1, int X2, int Y2);
  void Rectangle(const TRect& R) { Rectangle(R.Left, R.Top, R.Right, R.Bottom); }
  void FillRect(const TRect& R);
  // Copies the bitmap with its top-left at (X, Y), leaving out its transparent colour when it is transparent.
  void Draw(int X, int Y, TBitmap* Graphic);
  // Reads -1 (no colour) outside the canvas.
  TColor Pixels(int X, int Y);
  void SetPixel(int X, int Y, TColor Color);

  int TextWidth(const std::string& Text);
  int TextHeight(const std::string& Text);
  TSize TextExtent(const std::string& Text);
  // Draws with the brush as background unless the brush is clear.
  void TextOut(int X, int Y, const std::string& Text);

  // The device context: this canvas, with its font, font colour and brush style in force.
  TCanvas* Handle() { return this; }

  // Device pixels per logical pixel where the canvas draws now.
  TDeviceScale Scale();
  // The rows of device pixels R covers, and one of them (0 is R's top one) filled across R's device
  // columns: for shading that is finer than a logical pixel where the device has finer pixels.
  int DeviceRows(const TRect& R);
  void FillDeviceRow(const TRect& R, int Row, TColor Color);

  // For the platform's own drawing helpers: the target as it stands now.
  bool Target(TCanvasTarget& T) { return GetTarget(T); }
  void MarkTouched(const TRect& DeviceRect) { Touched(DeviceRect); }

 protected:
  // False when there is nowhere to draw yet.
  virtual bool GetTarget(TCanvasTarget& T) = 0;
  // A drawing call changed these device pixels of the surface.
  virtual void Touched(const TRect&) {}

 private:
  void FillLocal(const TCanvasTarget& t, const TRect& local, uint32_t pixel);
  void FillDevice(const TCanvasTarget& t, const TRect& device, uint32_t pixel);

  TPen FPen;
  TBrush FBrush;
  TFont FFont;
  TPoint FPenPos;
};

using HDC = TCanvas*;

inline constexpr unsigned DT_TOP = 0x0;
inline constexpr unsigned DT_LEFT = 0x0;
inline constexpr unsigned DT_CENTER = 0x1;
inline constexpr unsigned DT_RIGHT = 0x2;
inline constexpr unsigned DT_VCENTER = 0x4;
inline constexpr unsigned DT_BOTTOM = 0x8;
inline constexpr unsigned DT_SINGLELINE = 0x20;
inline constexpr unsigned DT_NOCLIP = 0x100;
inline constexpr unsigned DT_CALCRECT = 0x400;
inline constexpr unsigned DT_NOPREFIX = 0x800;

// Draws Count characters of Text (UTF-8; -1 for all) in R with the canvas's font, font colour and
// brush style. Ampersands are accelerator prefixes unless DT_NOPREFIX. Returns the text height.
int DrawText(HDC DC, const std::string& Text, int Count, TRect& R, unsigned Format);
