// The report's last script: the records view drawn from the data the report
// carries (a JSON block, which no policy runs as a script).
BoramnipRecords.render(document.getElementById('records'),
                       JSON.parse(document.getElementById('records-data').textContent),
                       {report: true});
