// The menus of the system being built: each a description under a DOS file
// name, all kept in the library (so that one menu finds another as 4DOS
// would) and in the browser's own storage, so that a reload loses nothing.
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

  // The name as a description's file name: ".mnu" added to a name without a dot.
  static fileName(typed) {
    const name = typed.trim();
    return name.includes('.') ? name : name + kDescriptionExtension;
  }

  // Why a menu of the system cannot have this name, or '' when it can.
  // `except` is the menu being renamed, which may keep its own name.
  nameProblem(name, except) {
    if (name === '') return 'A menu needs a name.';
    const rule = this.library.nameRuleBroken(name);
    if (rule) return `${rule}.`;
    if (!name.toUpperCase().endsWith(kDescriptionExtension.toUpperCase())) {
      return `"${name}" does not end in ${kDescriptionExtension}: the menus a key starts are found by that extension.`;
    }
    const same = this.indexOf(name);
    if (same >= 0 && same !== except) return `The system has a menu called ${this.menus[same].name} already (DOS does not tell case apart).`;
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

  // A name of the form MENUn.mnu that no menu has.
  freeName() {
    for (let n = 1; ; ++n) {
      const name = `menu${n}${kDescriptionExtension}`;
      if (this.indexOf(name) < 0) return name;
    }
  }
}
