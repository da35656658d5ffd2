# fish completion for korvani

function __korvani_reporting
    contains -- report (commandline -opc)
end

complete -c korvani -f
complete -c korvani -n 'not __korvani_reporting' -a report -d 'print one report for scripts'
complete -c korvani -s h -l help -d 'show the help'
complete -c korvani -s V -l version -d 'show the version'
complete -c korvani -n __korvani_reporting -l period -x -d 'the period' \
    -a 'last-30 last-365 this-month this-year last-month last-week this-week'
complete -c korvani -n __korvani_reporting -l month -x -d 'a calendar month (YYYY-MM)'
complete -c korvani -n __korvani_reporting -l from -x -d 'the first day (YYYY-MM-DD)'
complete -c korvani -n __korvani_reporting -l to -x -d 'the last day (YYYY-MM-DD)'
complete -c korvani -n __korvani_reporting -l format -x -d 'the output format' -a 'table csv json'
complete -c korvani -n __korvani_reporting -l by -x -d 'one row per' -a 'day week month'
complete -c korvani -n __korvani_reporting -l order -x -d 'the rows first' -a 'oldest newest'
complete -c korvani -n __korvani_reporting -l password-stdin -d 'read the password from standard input'
