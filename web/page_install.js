// Served over http(s), the page can be installed and then opened with no
// network: its manifest is linked, and its service worker registered. From
// file:// there is neither, and the page works as it is.

function offerInstall() {
  if (!/^https?:$/.test(location.protocol) || !('serviceWorker' in navigator)) {
    return;
  }
  document.head.append(Object.assign(document.createElement('link'),
                                     { rel: 'manifest', href: 'manifest.webmanifest' }));
  navigator.serviceWorker.register('service_worker.js').catch((error) => {
    console.warn(`service_worker.js: ${error.message || error}`);
  });
}
