// Files and folders dropped anywhere on the page, read through the
// browser's entries, for the list.

// Files dropped anywhere on the page go into the list, and the browser
// does not open them; while they are dragged over it, it shows where
// they will go.
function catchDrops(add) {
  const carriesFiles = (event) => event.dataTransfer
    && [...event.dataTransfer.types].includes('Files');
  const show = (shown) => document.body.classList.toggle('dragging', shown);
  document.addEventListener('dragover', (event) => {
    if (carriesFiles(event)) {
      event.preventDefault();
      event.dataTransfer.dropEffect = 'copy';
      show(true);
    }
  });
  document.addEventListener('dragleave', (event) => {
    if (event.relatedTarget === null) { // out of the window
      show(false);
    }
  });
  document.addEventListener('drop', (event) => {
    show(false);
    if (carriesFiles(event)) {
      event.preventDefault();
      droppedFiles(event.dataTransfer).then(({ files, folders }) => add(files, folders));
    }
  });
}

// What was dropped: {files, folders}, a folder as the files in it and in
// its folders, in the order of their names (a browser reads a folder
// itself as no file at all), and as itself among `folders` where the
// browser lets none of it be read. Where the browser has no entries for
// what was dropped, its files.
async function droppedFiles(dataTransfer) {
  const given = [...dataTransfer.files];
  const entries = [...dataTransfer.items].filter((item) => item.kind === 'file')
    .map((item) => item.webkitGetAsEntry && item.webkitGetAsEntry());
  if (entries.length !== given.length || entries.some((entry) => !entry)) {
    return { files: given, folders: [] };
  }
  const files = [];
  const folders = [];
  // `file`: the File that the drop gave for the entry (none inside a folder).
  const take = async (entry, file) => {
    try {
      if (entry.isFile) {
        files.push(await new Promise((resolve, reject) => entry.file(resolve, reject)));
        return;
      }
      const reader = entry.createReader();
      const inside = [];
      for (let batch = await new Promise((resolve, reject) => reader.readEntries(resolve, reject));
        batch.length > 0;
        batch = await new Promise((resolve, reject) => reader.readEntries(resolve, reject))) {
        inside.push(...batch);
      }
      inside.sort((a, b) => (a.name < b.name ? -1 : a.name > b.name ? 1 : 0));
      for (const each of inside) {
        await take(each);
      }
    } catch {
      // A folder's row says what it is, and the rest go on; a file that was
      // dropped itself fails in its count, with the browser's reason.
      if (entry.isDirectory) {
        folders.push(file || new File([], entry.name));
      } else if (file) {
        files.push(file);
      }
    }
  };
  for (const [i, entry] of entries.entries()) {
    await take(entry, given[i]);
  }
  return { files, folders };
}
