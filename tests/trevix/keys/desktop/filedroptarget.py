#!/usr/bin/python3
# A GTK window that takes file drops as a file manager does: when a drop's data arrives it
# copies each dropped file into the folder it was given. On its output it says where its
# window stands ("ready X Y WIDTH HEIGHT", root coordinates) and what each drop did
# ("copied NAME" or "failed REASON").
#
#   filedroptarget.py FOLDER X Y
import os
import shutil
import sys
from urllib.parse import unquote, urlparse

import gi

gi.require_version("Gtk", "3.0")
gi.require_version("Gdk", "3.0")
from gi.repository import Gdk, GLib, Gtk  # noqa: E402

folder = sys.argv[1]
window = Gtk.Window(title="File drop target")
window.set_default_size(300, 300)
window.move(int(sys.argv[2]), int(sys.argv[3]))
area = Gtk.EventBox()
window.add(area)
area.drag_dest_set(Gtk.DestDefaults.MOTION | Gtk.DestDefaults.HIGHLIGHT, [],
                   Gdk.DragAction.COPY | Gdk.DragAction.MOVE)
area.drag_dest_add_uri_targets()


def say(line):
    print(line, flush=True)


def on_drop(widget, context, x, y, time):
    widget.drag_get_data(context, Gdk.Atom.intern("text/uri-list", False), time)
    return True


def on_data(widget, context, x, y, data, info, time):
    copied = False
    uris = data.get_uris() or []
    if not uris:
        say("failed no file in the drop")
    for uri in uris:
        path = unquote(urlparse(uri).path)
        try:
            shutil.copy(path, os.path.join(folder, os.path.basename(path)))
            say("copied " + os.path.basename(path))
            copied = True
        except OSError as error:
            say("failed " + str(error))
    Gtk.drag_finish(context, copied, False, time)


def announce():
    _, x, y = window.get_window().get_origin()
    allocation = area.get_allocation()
    say("ready %d %d %d %d" % (x, y, allocation.width, allocation.height))
    return False


def on_mapped(widget, event):
    # The window manager may still place it: its place is read once the loop is idle.
    GLib.timeout_add(300, announce)
    return False


area.connect("drag-drop", on_drop)
area.connect("drag-data-received", on_data)
window.connect("map-event", on_mapped)
window.connect("destroy", Gtk.main_quit)
window.show_all()
Gtk.main()
