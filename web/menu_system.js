// The menus of the system being built: each a description under its DOS
// path from the root of drive C ("main.mnu", "menus\games.mnu"), all kept
// in the library (so that one menu finds another as 4DOS would) and in the
// browser's own storage, so that a reload loses nothing.
'use strict';

const kStorageKey = 'tolva.menuSystem';
const kDescriptionExtension = '.mnu';

class MenuSystem {
  constructor(library) {
    this.library = library;
    this.menus = [];   // { name, text }, in the order shown
    this.current = 0;  // the menu being edited
  }

  // The menus kept in the browser, or else the demo alone. Returns whether
  // kept menus were found.
  load(demo) {
    let kept = null;
    try {
      kept = JSON.parse(localStorage.getItem(kStorageKey) || 'null');
    } catch {
      kept = null;
    }
    const valid = kept && Array.isArray(kept.menus) && kept.menus.length > 0 &&
      kept.menus.every((m) => typeof m.name === 'string' && typeof m.text === 'string');
    this.setMenus(valid ? kept.menus : [demo], valid ? kept.current : 0);
    return valid;
  }

  setMenus(menus, current) {
    this.menus.forEach((menu) => this.library.remove(menu.name));
    this.menus = menus.map((menu) => ({ name: menu.name, text: menu.text }));
    this.menus.forEach((menu) => this.library.put(menu.name, menu.text));
    this.current = Math.min(Math.max(0, current | 0), this.menus.length - 1);
  }

  // Writes the menus to the browser's storage; the reason when it cannot.
  save() {
    try {
      localStorage.setItem(kStorageKey, JSON.stringify({ menus: this.menus, current: this.current }));
      return '';
    } catch (error) {
      return `This browser keeps nothing for the page (${error.name}): download your menus before you leave.`;
    }
  }

  get menu() {
    return this.menus[this.current];
  }

  setText(text) {
    this.menu.text = text;
    this.library.put(this.menu.name, text);
  }

  indexOf(name) {
    const upper = name.toUpperCase();
    return this.menus.findIndex((menu) => menu.name.toUpperCase() === upper);
  }

  // The folders of a menu's path, "" for the root: "menus" for "menus\games.mnu".
  static folderOf(name) {
    const slash = name.lastIndexOf('\\');
    return slash < 0 ? '' : name.slice(0, slash);
  }

  // The name of a menu's file without its folders, as it is downloaded.
  static baseName(name) {
    return name.slice(name.lastIndexOf('\\') + 1);
  }

  // The name typed as a menu's path from C:\: "\" between names (a "/"
  // becomes one), no "c:\" or "\" before it, ".mnu" added to a last name
  // without a dot, and each folder spelt as a menu of the system has it
  // already, as DOS does not tell case apart.
  pathOf(typed) {
    let name = typed.trim().replaceAll('/', '\\').replace(/^c:/i, '').replace(/^\\+/, '');
    if (!MenuSystem.baseName(name).includes('.')) name += kDescriptionExtension;
    const folder = MenuSystem.folderOf(name);
    if (!folder) return name;
    const upper = folder.toUpperCase();
    for (const menu of this.menus) {
      const kept = MenuSystem.folderOf(menu.name);
      if (kept.toUpperCase() === upper) return kept + name.slice(folder.length);
    }
    return name;
  }

  // Why a menu of the system cannot have this name (a path from C:\), or ''
  // when it can. tolva's own refusal of the name comes first; the rest is
  // what the page's disk needs. `except` is the menu being renamed, which
  // may keep its own name.
  nameProblem(name, except) {
    if (name === '' || name === kDescriptionExtension) return 'A menu needs a name.';
    const fault = this.library.nameFault(name);
    if (fault) return `Tolva refuses this name: ${fault}.`;
    if (/^[a-z]:/i.test(name)) return `The system's menus are all on drive C: give the path from C:\\ (such as menus\\games.mnu).`;
    const names = name.split('\\');
    if (names.some((part) => part === '' || part === '.' || part === '..')) {
      return `"${name}" has an empty, . or .. folder: give the path from C:\\ down (such as menus\\games.mnu).`;
    }
    if (!name.toUpperCase().endsWith(kDescriptionExtension.toUpperCase())) {
      return `"${name}" does not end in ${kDescriptionExtension}: the menus a key starts are found by that extension.`;
    }
    const upper = name.toUpperCase();
    for (const [index, menu] of this.menus.entries()) {
      if (index === except) continue;
      const other = menu.name.toUpperCase();
      if (other === upper) return `The system has a menu called ${menu.name} already (DOS does not tell case apart).`;
      if (other.startsWith(`${upper}\\`)) return `${menu.name} is in a folder called ${menu.name.slice(0, name.length)}: a file cannot have its name.`;
      if (upper.startsWith(`${other}\\`)) return `${menu.name} is a menu: no folder can have its name.`;
    }
    return '';
  }

  // Adds a menu, or replaces the text of one of that name; returns its index.
  put(name, text) {
    const same = this.indexOf(name);
    if (same >= 0) {
      this.menus[same].text = text;
    } else {
      this.menus.push({ name, text });
    }
    this.library.put(name, text);
    return same >= 0 ? same : this.menus.length - 1;
  }

  rename(name) {
    this.library.remove(this.menu.name);
    this.menu.name = name;
    this.library.put(name, this.menu.text);
  }

  removeCurrent() {
    this.library.remove(this.menu.name);
    this.menus.splice(this.current, 1);
    this.current = Math.min(this.current, this.menus.length - 1);
  }

  // A name of the form menuN.mnu that no menu has.
  freeName() {
    for (let n = 1; ; ++n) {
      const name = `menu${n}${kDescriptionExtension}`;
      if (this.indexOf(name) < 0) return name;
    }
  }
}
