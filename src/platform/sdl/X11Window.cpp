#include "platform/sdl/X11Window.h"

#include <SDL.h>

#if defined(BC_HAVE_X11_SHM)
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xlibint.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <poll.h>
#include <sys/ipc.h>
#include <sys/shm.h>


#endif

namespace eng {

#if defined(BC_HAVE_X11_SHM)
namespace {

bool g_attachFailed = false;
int CatchAttachError(Display*, XErrorEvent*) {
  g_attachFailed = true;
  return 0;
}

// The lowest bit set in a colour mask, as SDL's shift.
int ShiftOf(unsigned long mask) {
  int s = 0;
  while (mask && !(mask & 1)) mask >>= 1, ++s;
  return s;
}

class SharedFrame : public X11Frame {
 public:
  ~SharedFrame() override {
    if (surface_) SDL_FreeSurface(surface_);
    if (attached_) {
      XShmDetach(display_, &shm_);
      XSync(display_, False);  // the server lets go before the memory does
    }
    if (image_) {
      image_->data = nullptr;  // the shared memory is not Xlib's to free
      XDestroyImage(image_);
    }
    if (shm_.shmaddr && shm_.shmaddr != reinterpret_cast<char*>(-1)) shmdt(shm_.shmaddr);
    if (gc_) XFreeGC(display_, gc_);
  }

  bool Open(Display* display, Window window, int width, int height) {
    display_ = display;
    window_ = window;
    if (!XShmQueryExtension(display_)) return false;
    XWindowAttributes attrs;
    // 24 bits of colour in 32-bit pixels: the fourth byte means nothing. (A 32-bit visual
    // would read it as the window's opacity, which the frame does not keep.)
    if (!XGetWindowAttributes(display_, window_, &attrs) || attrs.depth != 24) return false;
    image_ = XShmCreateImage(display_, attrs.visual, static_cast<unsigned>(attrs.depth), ZPixmap, nullptr, &shm_,
                             static_cast<unsigned>(width), static_cast<unsigned>(height));
    if (!image_ || image_->bits_per_pixel != 32) return false;
    shm_.shmid = shmget(IPC_PRIVATE, static_cast<size_t>(image_->bytes_per_line) * static_cast<size_t>(height),
                        IPC_CREAT | 0600);
    if (shm_.shmid < 0) return false;
    shm_.shmaddr = static_cast<char*>(shmat(shm_.shmid, nullptr, 0));
    if (shm_.shmaddr == reinterpret_cast<char*>(-1)) {
      shmctl(shm_.shmid, IPC_RMID, nullptr);
      return false;
    }
    shm_.readOnly = False;
    image_->data = shm_.shmaddr;
    // A server on another machine cannot attach: that comes back as an error, not a crash.
    g_attachFailed = false;
    XErrorHandler previous = XSetErrorHandler(CatchAttachError);
    const bool sent = XShmAttach(display_, &shm_);
    XSync(display_, False);
    XSetErrorHandler(previous);
    shmctl(shm_.shmid, IPC_RMID, nullptr);  // gone once both sides let go
    if (!sent || g_attachFailed) return false;
    attached_ = true;
    gc_ = XCreateGC(display_, window_, 0, nullptr);
    if (!gc_) return false;
    const unsigned long rm = attrs.visual->red_mask, gm = attrs.visual->green_mask, bm = attrs.visual->blue_mask;
    if (!(ShiftOf(rm) % 8 == 0 && ShiftOf(gm) % 8 == 0 && ShiftOf(bm) % 8 == 0)) return false;
    surface_ = SDL_CreateRGBSurfaceFrom(shm_.shmaddr, width, height, 32, image_->bytes_per_line, static_cast<Uint32>(rm),
                                        static_cast<Uint32>(gm), static_cast<Uint32>(bm), 0);
    return surface_ != nullptr;
  }

  SDL_Surface* surface() override { return surface_; }
  bool MadeFor(int windowWidth, int windowHeight) const override {
    return surface_ && surface_->w == windowWidth && surface_->h == windowHeight;
  }

  void Present(const std::vector<SDL_Rect>& rects) override {
    for (const SDL_Rect& r : rects) {
      if (r.w <= 0 || r.h <= 0) continue;
      XShmPutImage(display_, window_, gc_, image_, r.x, r.y, r.x, r.y, static_cast<unsigned>(r.w),
                   static_cast<unsigned>(r.h), False);
    }
    // Sends the requests and goes on. XFlush would also try to read what the server sent (two
    // more calls into the system every frame); the next look at the window system reads it.
    LockDisplay(display_);
    _XSend(display_, nullptr, 0);
    UnlockDisplay(display_);
  }

 private:
  Display* display_ = nullptr;
  Window window_ = 0;
  XShmSegmentInfo shm_{};
  XImage* image_ = nullptr;
  GC gc_ = nullptr;
  bool attached_ = false;
  SDL_Surface* surface_ = nullptr;
};

class Inbox : public X11Inbox {
 public:
  explicit Inbox(Display* display) : display_(display) {}
  bool Waiting() override {
    if (XEventsQueued(display_, QueuedAlready) > 0) return true;
    pollfd p{ConnectionNumber(display_), POLLIN, 0};
    return poll(&p, 1, 0) != 0;  // an error says look too: the pump reports it
  }

 private:
  Display* display_;
};

// The window's X11 display and window; false where it is not on X11.
bool OnX11(SDL_Window* window, SDL_SysWMinfo& info) {
  SDL_VERSION(&info.version);
  return window && SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11;
}

}  // namespace

std::unique_ptr<X11Inbox> X11Inbox::Create(SDL_Window* window) {
  SDL_SysWMinfo info;
  if (!OnX11(window, info)) return nullptr;
  return std::make_unique<Inbox>(info.info.x11.display);
}

bool X11WithoutWindowManager(SDL_Window* window) {
  SDL_SysWMinfo info;
  if (!OnX11(window, info)) return false;
  Display* d = info.info.x11.display;
  // A manager that follows the desktop conventions names its own window on the root window.
  const Atom check = XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", True);
  if (check == None) return true;
  Atom type = None;
  int format = 0;
  unsigned long items = 0, after = 0;
  unsigned char* data = nullptr;
  const int got = XGetWindowProperty(d, DefaultRootWindow(d), check, 0, 1, False, XA_WINDOW, &type, &format,
                                     &items, &after, &data);
  const bool found = got == Success && type == XA_WINDOW && items == 1;
  if (data) XFree(data);
  return !found;
}

std::unique_ptr<X11Frame> X11Frame::Create(SDL_Window* window, int width, int height) {
  SDL_SysWMinfo info;
  if (width <= 0 || height <= 0 || !OnX11(window, info)) return nullptr;
  auto frame = std::make_unique<SharedFrame>();
  if (!frame->Open(info.info.x11.display, info.info.x11.window, width, height)) return nullptr;
  return frame;
}
#else
std::unique_ptr<X11Frame> X11Frame::Create(SDL_Window*, int, int) { return nullptr; }
std::unique_ptr<X11Inbox> X11Inbox::Create(SDL_Window*) { return nullptr; }
bool X11WithoutWindowManager(SDL_Window*) { return false; }
#endif

}  // namespace eng
