-- Rows invented for the attribute probes. Loaded on top of the stock
-- (The stock 5.7.88 tables have no dede_mynews: {dede:mynews} is left to fail as it does on a real site.)
-- DedeCMS table layout (created from the install SQL of the copy under test).
SET NAMES utf8;
DELETE FROM dede_arctype;
INSERT INTO dede_arctype (id,reid,topid,sortrank,typename,typedir,isdefault,defaultname,issend,channeltype,maxpage,ispart,corank,tempindex,templist,temparticle,namerule,namerule2,modname,description,keywords,seotitle,moresite,sitepath,siteurl,ishidden,`cross`,crossid,content,smalltypes) VALUES
 (1,0,0,10,'News','{cmspath}/news',0,'index.html',1,1,-1,0,0,'{style}/index_article.htm','{style}/list_case.htm','{style}/article_article.htm','{typedir}/{Y}/{M}{D}/{aid}.html','{typedir}/list_{tid}_{page}.html','default','','','',0,'','',0,0,'','',''),
 (2,1,1,20,'Domestic','{cmspath}/news/domestic',0,'index.html',1,1,-1,0,0,'{style}/index_article.htm','{style}/list_case.htm','{style}/article_article.htm','{typedir}/{Y}/{M}{D}/{aid}.html','{typedir}/list_{tid}_{page}.html','default','','','',0,'','',0,0,'','',''),
 (3,0,0,30,'Products','{cmspath}/products',0,'index.html',1,6,-1,0,0,'{style}/index_article.htm','{style}/list_case.htm','{style}/article_article.htm','{typedir}/{Y}/{M}{D}/{aid}.html','{typedir}/list_{tid}_{page}.html','default','','','',0,'','',0,0,'','',''),
 (4,0,0,40,'Infos','{cmspath}/infos',0,'index.html',1,-8,-1,0,0,'{style}/index_article.htm','{style}/list_case.htm','{style}/article_article.htm','{typedir}/{Y}/{M}{D}/{aid}.html','{typedir}/list_{tid}_{page}.html','default','','','',0,'','',0,0,'','',''),
 (6,0,0,50,'Photos','{cmspath}/photos',0,'index.html',1,2,-1,0,0,'{style}/index_article.htm','{style}/list_case.htm','{style}/article_article.htm','{typedir}/{Y}/{M}{D}/{aid}.html','{typedir}/list_{tid}_{page}.html','default','','','',0,'','',0,0,'','',''),
 (5,1,1,25,'World','{cmspath}/news/world',0,'index.html',1,1,-1,0,0,'{style}/index_article.htm','{style}/list_case.htm','{style}/article_article.htm','{typedir}/{Y}/{M}{D}/{aid}.html','{typedir}/list_{tid}_{page}.html','default','','','',0,'','',0,0,'','','');

DELETE FROM dede_arctiny; DELETE FROM dede_archives; DELETE FROM dede_addonarticle; DELETE FROM dede_addonshop; DELETE FROM dede_addonimages;
INSERT INTO dede_arctiny (id,typeid,typeid2,arcrank,channel,senddate,sortrank,mid) VALUES
 (1,2,'0',0,1,1600000000,1600000000,1),(2,5,'0',0,1,1600000100,1600000100,1),
 (3,1,'0',0,1,1600000200,1600000200,1),(4,3,'0',0,6,1600000300,1600000300,1);
INSERT INTO dede_archives (id,typeid,typeid2,sortrank,flag,ismake,channel,arcrank,click,money,title,shorttitle,color,writer,source,litpic,pubdate,senddate,mid,keywords,lastpost,scores,goodpost,badpost,voteid,notpost,description,filename,dutyadmin,tackid,mtype,weight) VALUES
 (1,2,'0',1600000000,'h,p',1,1,0,10,0,'First domestic story','','','w','s','/uploads/a1.jpg',1600000000,1600000000,1,'alpha,beta',0,0,0,0,0,0,'Description one','',1,0,0,3),
 (2,5,'0',1600000100,'c',1,1,0,20,0,'World story','','#ff0000','w','s','',1600000100,1600000100,1,'beta',0,0,0,0,0,0,'Description two','',1,0,0,2),
 (3,1,'0',1600000200,'b,c',1,1,0,30,0,'Top news','','','w','s','',1600000200,1600000200,1,'gamma',0,0,0,0,0,0,'Description three','',0,0,0,1),
 (4,3,'0',1600000300,'p',1,6,0,40,0,'A product','','','w','s','/uploads/p.jpg',1600000300,1600000300,1,'',0,0,0,0,0,0,'Product text','',0,0,0,4);
INSERT INTO dede_arctiny (id,typeid,typeid2,arcrank,channel,senddate,sortrank,mid) VALUES (5,6,'0',0,2,1600000600,1600000600,1);
INSERT INTO dede_archives (id,typeid,typeid2,sortrank,flag,ismake,channel,arcrank,click,money,title,shorttitle,color,writer,source,litpic,pubdate,senddate,mid,keywords,lastpost,scores,goodpost,badpost,voteid,notpost,description,filename,dutyadmin,tackid,mtype,weight) VALUES
 (5,6,'0',1600000600,'p',1,2,0,1,0,'Photo set','','','w','s','/uploads/ph.jpg',1600000600,1600000600,1,'',0,0,0,0,0,0,'Photos','',0,0,0,5);
INSERT INTO dede_addonimages (aid,typeid,pagestyle,maxwidth,imgurls,`row`,col,isrm,ddmaxwidth,pagepicnum,templet,userip,redirecturl,body) VALUES
 (5,6,2,600,"{dede:img ddimg='/u/1s.jpg' text='one' width='500'} /u/1.jpg {/dede:img}\r\n{dede:img ddimg='' text='two' width='900'} /u/2.jpg {/dede:img}",0,0,0,200,12,'','','','');
INSERT INTO dede_addonarticle (aid,typeid,body,redirecturl,templet,userip) VALUES (1,2,'body1','','',''),(2,5,'body2','','',''),(3,1,'body3','','','');
INSERT INTO dede_addonshop (aid,typeid,body,price,trueprice,brand,units,templet,userip,redirecturl) VALUES (4,3,'pbody',10,8,'b','u','','','');

DELETE FROM dede_addoninfos;
INSERT INTO dede_addoninfos (aid,typeid,channel,arcrank,mid,click,title,litpic,senddate,flag,lastpost,scores,goodpost,badpost,nativeplace,infotype,body,endtime,tel,email,address,linkman) VALUES
 (11,4,-8,0,1,5,'Info one','',1600000400,'p',0,0,0,0,500,500,'b',0,'','','',''),
 (12,4,-8,0,1,6,'Info two','',1600000500,'',0,0,0,0,1000,1000,'b',0,'','','','');
INSERT INTO dede_arctiny (id,typeid,typeid2,arcrank,channel,senddate,sortrank,mid) VALUES (11,4,'0',0,-8,1600000400,1600000400,1),(12,4,'0',0,-8,1600000500,1600000500,1);

DELETE FROM dede_flinktype; INSERT INTO dede_flinktype (id,typename) VALUES (1,'Portals'),(2,'Partners');
DELETE FROM dede_flink;
INSERT INTO dede_flink (id,sortrank,url,webname,msg,email,logo,dtime,typeid,ischeck) VALUES
 (1,1,'http://a.example','Site A','','','',1600000000,1,1),
 (2,2,'http://b.example','Site B','','','http://b.example/logo.gif',1600000000,2,2),
 (3,3,'http://c.example','Site C','','','',1600000000,0,1);

DELETE FROM dede_feedback;
INSERT INTO dede_feedback (id,aid,typeid,username,arctitle,ip,ischeck,dtime,mid,bad,good,ftype,face,msg) VALUES
 (1,1,2,'u1','First domestic story','127.0.0.1',1,1600000000,0,0,0,'feedback',1,'nice one'),
 (2,2,5,'u2','World story','127.0.0.1',1,1600000001,0,0,0,'feedback',1,'');

DELETE FROM dede_tagindex; DELETE FROM dede_taglist;
INSERT INTO dede_tagindex (id,tag,typeid,count,total,weekcc,monthcc,weekup,monthup,addtime) VALUES (1,'alpha',2,5,5,1,1,0,0,1600000000),(2,'beta',5,4000,9,1,1,0,0,1600000001);
INSERT INTO dede_taglist (tid,aid,arcrank,typeid,tag) VALUES (1,1,0,2,'alpha'),(2,1,0,2,'beta');

DELETE FROM dede_member; DELETE FROM dede_member_space;
INSERT INTO dede_member (mid,mtype,userid,pwd,uname,sex,`rank`,uptime,exptime,money,email,scores,matt,spacesta,face,safequestion,safeanswer,jointime,joinip,logintime,loginip,checkmail) VALUES
 (1,'个人','alice','x','Alice','女',10,0,0,0,'a@example.test',0,0,2,'',0,'',1600000000,'',1600000009,'',1),
 (2,'个人','bob','x','Bob','男',10,0,0,0,'b@example.test',0,1,2,'/face.png',0,'',1600000001,'',1600000002,'',1);
INSERT INTO dede_member_space (mid,pagesize,matt,spacename,spacelogo,spacestyle,sign,spacenews) VALUES (1,10,0,'Alice space','','person','hello',''),(2,10,0,'Bob space','','person','',''); 

DELETE FROM dede_mytag; DELETE FROM dede_myad;
INSERT INTO dede_mytag (aid,typeid,tagname,timeset,starttime,endtime,normbody,expbody) VALUES (1,0,'banner',0,0,0,'<b>banner {dede:global.cfg_webname/}</b>','expired');
INSERT INTO dede_myad (aid,clsid,typeid,tagname,adname,timeset,starttime,endtime,normbody,expbody) VALUES (1,0,0,'ad1','Ad one',0,0,0,'<i>ad</i>','expired');

DELETE FROM dede_sgpage;
INSERT INTO dede_sgpage (aid,title,ismake,filename,keywords,template,likeid,description,uptime,body) VALUES (1,'About','1','about.html','','','default','',0,''),(2,'Contact','1','contact.html','','','default','',0,'');

DELETE FROM dede_search_keywords;
INSERT INTO dede_search_keywords (aid,keyword,spwords,count,result,lasttime,channelid,typeid) VALUES (1,'alpha','alpha',9,1,UNIX_TIMESTAMP(),0,0),(2,'beta','beta',3,1,UNIX_TIMESTAMP(),0,0);

DELETE FROM dede_admin; INSERT INTO dede_admin (id,usertype,userid,pwd,uname,tname,email,typeid,logintime,loginip) VALUES (1,10,'admin','x','SiteAdmin','','',0,0,'');
DELETE FROM dede_arccache; DELETE FROM dede_arcmulti;
