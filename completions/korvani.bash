# bash completion for korvani

_korvani() {
    local cur prev
    cur=${COMP_WORDS[COMP_CWORD]}
    prev=${COMP_WORDS[COMP_CWORD-1]}
    # "--by=we": bash splits words at "=", so the option stands one or two words back.
    if [[ $cur == = ]]; then
        cur=
    elif [[ $prev == = ]]; then
        prev=${COMP_WORDS[COMP_CWORD-2]}
    fi

    if [[ $COMP_CWORD -eq 1 ]]; then
        mapfile -t COMPREPLY < <(compgen -W 'report --help -h --version -V' -- "$cur")
        return
    fi
    [[ ${COMP_WORDS[1]} == report ]] || return

    case $prev in
        --period)
            mapfile -t COMPREPLY < <(compgen -W 'last-30 last-365 this-month this-year
                last-month last-week this-week' -- "$cur")
            return ;;
        --format)
            mapfile -t COMPREPLY < <(compgen -W 'table csv json' -- "$cur")
            return ;;
        --by)
            mapfile -t COMPREPLY < <(compgen -W 'day week month' -- "$cur")
            return ;;
        --order)
            mapfile -t COMPREPLY < <(compgen -W 'oldest newest' -- "$cur")
            return ;;
        --month | --from | --to)
            return ;;  # a date: nothing to offer
    esac
    mapfile -t COMPREPLY < <(compgen -W '--period --month --from --to --format --by
        --order --password-stdin --help -h --version -V' -- "$cur")
}

complete -F _korvani korvani
