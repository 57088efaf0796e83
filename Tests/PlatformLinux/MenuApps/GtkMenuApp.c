/* A GTK 3 app with a menu bar and accelerators, for the tests that read and
 * press other apps' menus over the accessibility bus. It prints "ready" once
 * its window shows and "triggered <path>" whenever a menu command runs. */

#include <gtk/gtk.h>
#include <stdio.h>

/* Handler for each item's "activate" signal; the path arrives as user data. The flush matters
   because stdout is a pipe to the test and would otherwise be block-buffered, holding the line
   back. */
static void triggered(GtkMenuItem* item, gpointer path) {
    (void)item;
    printf("triggered %s\n", (const char*)path);
    fflush(stdout);
}

/* The underscore in `title` marks the mnemonic letter. A `key` of 0 means no accelerator; "Open
   Recent > a.txt", for example, gets none. The `path` pointer is kept as given, so it must outlive
   the item; string literals do. */
static GtkWidget* add(GtkWidget* menu, GtkAccelGroup* accels, const char* title, const char* path, guint key,
                      GdkModifierType modifiers) {
    GtkWidget* item = gtk_menu_item_new_with_mnemonic(title);
    if (key != 0) gtk_widget_add_accelerator(item, "activate", accels, key, modifiers, GTK_ACCEL_VISIBLE);
    g_signal_connect(item, "activate", G_CALLBACK(triggered), (gpointer)path);
    gtk_menu_shell_append(GTK_MENU_SHELL(menu), item);
    return item;
}

/* Returns the inner menu rather than the item, so callers append children straight into it. The
   item goes at the end of `shell`. */
static GtkWidget* submenu(GtkWidget* shell, const char* title) {
    GtkWidget* item = gtk_menu_item_new_with_mnemonic(title);
    GtkWidget* menu = gtk_menu_new();
    gtk_menu_item_set_submenu(GTK_MENU_ITEM(item), menu);
    gtk_menu_shell_append(GTK_MENU_SHELL(shell), item);
    return menu;
}

/* Idle callback: it runs once the main loop first has nothing pending. G_SOURCE_REMOVE keeps it
   from running again. */
static gboolean ready(gpointer data) {
    (void)data;
    printf("ready\n");
    fflush(stdout);
    return G_SOURCE_REMOVE;
}

int main(int argc, char** argv) {
    gtk_init(&argc, &argv);
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(window), "GTK menus");
    gtk_window_set_default_size(GTK_WINDOW(window), 400, 300);
    /* Closing the window leaves gtk_main, so the process exits. */
    g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), NULL);
    GtkAccelGroup* accels = gtk_accel_group_new();
    /* Accelerators only fire through a group attached to the window. */
    gtk_window_add_accel_group(GTK_WINDOW(window), accels);

    GtkWidget* box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
    gtk_container_add(GTK_CONTAINER(window), box);
    GtkWidget* bar = gtk_menu_bar_new();
    gtk_box_pack_start(GTK_BOX(box), bar, FALSE, FALSE, 0);

    GtkWidget* file = submenu(bar, "_File");
    add(file, accels, "_New", "File > New", GDK_KEY_n, GDK_CONTROL_MASK);
    add(file, accels, "_Open…", "File > Open…", GDK_KEY_o, GDK_CONTROL_MASK);
    GtkWidget* disabled = add(file, accels, "_Disabled Thing", "File > Disabled Thing", GDK_KEY_d, GDK_CONTROL_MASK);
    /* Made insensitive after `add`, so it still carries its Ctrl+D accelerator and path. */
    gtk_widget_set_sensitive(disabled, FALSE);
    gtk_menu_shell_append(GTK_MENU_SHELL(file), gtk_separator_menu_item_new());
    GtkWidget* recent = submenu(file, "Open Recent");
    add(recent, accels, "a.txt", "File > Open Recent > a.txt", 0, 0);
    GtkWidget* exportMenu = submenu(file, "_Export");
    add(exportMenu, accels, "As _PDF", "File > Export > As PDF", GDK_KEY_e, GDK_CONTROL_MASK | GDK_SHIFT_MASK);
    add(exportMenu, accels, "As _Text", "File > Export > As Text", 0, 0);

    GtkWidget* edit = submenu(bar, "_Edit");
    add(edit, accels, "Zoom _In", "Edit > Zoom In", GDK_KEY_plus, GDK_CONTROL_MASK);
    add(edit, accels, "Find _Next", "Edit > Find Next", GDK_KEY_F3, 0);
    add(edit, accels, "_Preferences", "Edit > Preferences", 0, 0);

    gtk_widget_show_all(window);
    /* Queued after show_all, so "ready" is printed only after the main loop has started. */
    g_idle_add(ready, NULL);
    gtk_main();
    return 0;
}
