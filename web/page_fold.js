// With several files, each file's tables folded under its title, the
// total's left open with a link near the top to it; a file that the reader
// opened stays open when the view is drawn again.
function createFolding() {
  const opened = new Set(); // each opened file's place and title

  return (results) => {
    const sections = [...results.children];
    $('to-total').hidden = sections.length < 2;
    if (sections.length < 2) {
      return;
    }
    sections[sections.length - 1].id = 'total';
    sections.slice(0, -1).forEach((section, place) => {
      const title = section.querySelector('h3');
      const key = `${place} ${title.textContent}`;
      const fold = document.createElement('details');
      fold.className = 'fold';
      fold.open = opened.has(key);
      fold.addEventListener('toggle', () => (fold.open ? opened.add(key) : opened.delete(key)));
      const summary = document.createElement('summary');
      section.replaceWith(fold);
      summary.append(title);
      fold.append(summary, section);
    });
  };
}
