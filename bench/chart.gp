# The benchmark's chart: for each corpus set, each tool's time against its
# archive's size, both as multiples of zip -6's (ostrel-bench's CSV). Copying
# or only reading the files makes no archive, so they are left out (their
# times are in the table).
#   gnuplot -e "csv='results.csv'; png='results.png'; heading='...'" bench/chart.gp
set datafile separator ","
set terminal pngcairo size 1600,660 font "DejaVu Sans,10"
set output png
set multiplot layout 1,3 title heading font ",12"
set logscale x 2
set format x "%g"
set xlabel "time, multiple of zip -6's (log scale)"
set ylabel "size, multiple of zip -6's"
set grid
set termoption noenhanced
set key below font ",8" maxrows 3 width -6
set offsets graph 0.05, graph 0.35, graph 0.1, graph 0.1
ours = "ostrel|ostrel 1 thread|ostrel DLL i686 (Wine)|ostrel DLL i686 (Wine) 1 thread|ostrel DLL x86_64 (Wine)"
our(i) = i == 1 ? "ostrel" : i == 2 ? "ostrel 1 thread" : i == 3 ? "ostrel DLL i686 (Wine)" : \
         i == 4 ? "ostrel DLL i686 (Wine) 1 thread" : "ostrel DLL x86_64 (Wine)"
peer(t) = strstrt(t, "ostrel") == 0 && t ne "copy (cp)" && strstrt(t, "reading") == 0
colour(i) = i == 1 ? 0xc0392b : i == 2 ? 0xe67e22 : i == 3 ? 0x2471a3 : i == 4 ? 0x5dade2 : 0x1e8449
do for [s in "small large many"] {
  set title s font ",11"
  plot csv every ::1 using (strcol(2) eq s && peer(strcol(3)) ? $7 : 1/0):9:3 \
         with labels point pt 7 ps 1.2 lc rgb "#777777" offset char 0.6,0.5 left font ",8" tc rgb "#444444" notitle, \
       for [i=1:5] csv every ::1 using (strcol(2) eq s && strcol(3) eq our(i) ? $7 : 1/0):9 \
         with points pt (i == 1 ? 5 : i == 2 ? 4 : i == 3 ? 9 : i == 4 ? 8 : 13) ps 1.6 lc rgb colour(i) title our(i)
}
unset multiplot
